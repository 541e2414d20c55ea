// The computation of the workbench: zirkora-export itself, run as a process of its
// own for every request, so that the core's one curve state belongs to that
// process alone and the window never waits for it. The newest request wins: the
// runs of an older one are stopped and their answers dropped.
#pragma once
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <functional>
#include <vector>

struct Run {
    int status = -1;  // the exit status; -1 when it did not end by itself
    QByteArray out;   // standard output
    QString err;      // standard error, its "zirkora-export: " prefixes taken off
};

// The exporter run: from the folder of this program, never looked up on the PATH.
QString exporterPath();
void setExporterPath(const QString &path);

// Standard error's lines without the program's name: the message of a refusal
// first, then warnings.
QString exporterMessage(const QByteArray &err);

// A line of the exporter's --progress ("zirkora-export: progress P WHAT"): true
// and the percent and what it does, else false.
bool progressOfLine(const QByteArray &line, int *percent, QString *what);

class Exporter {
public:
    using Done = std::function<void(const std::vector<Run> &)>;
    // How far run i has come: the percent done and what it does.
    using Progress = std::function<void(size_t i, int percent, const QString &what)>;
    explicit Exporter(QObject *owner) : owner(owner) {}
    // Stops what still runs as a stop does, and waits a bounded time for it.
    ~Exporter();
    // Starts one exporter run per argument list, side by side; done gets their
    // results in the same order once all have ended. An earlier request still
    // running is stopped. With a progress, the runs report how far they have come
    // (--progress).
    void start(const std::vector<QStringList> &runs, Done done, Progress progress = nullptr);
    // Stops the request running (SIGTERM: a file being written is dropped whole and
    // the old one stays); its done is never called.
    void cancel();
    bool busy() const { return !procs.empty(); }

private:
    void launch(size_t i, const QStringList &args);
    void readErr(size_t i, QProcess *p, bool all);
    void ended();
    QObject *owner;
    std::vector<QProcess *> procs;
    std::vector<QPointer<QProcess>> stopping; // stopped, not yet ended
    std::vector<Run> results;
    std::vector<QByteArray> errs; // each run's standard error but its progress lines
    size_t left = 0;
    Done done;
    Progress progress;
};
