// The computation of the workbench: zirkora-export itself, run as a process of its
// own for every request, so that the core's one curve state belongs to that
// process alone and the window never waits for it. The newest request wins: the
// runs of an older one are stopped and their answers dropped.
#pragma once
#include <QObject>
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

class Exporter {
public:
    using Done = std::function<void(const std::vector<Run> &)>;
    explicit Exporter(QObject *owner) : owner(owner) {}
    ~Exporter() { cancel(); }
    // Starts one exporter run per argument list, side by side; done gets their
    // results in the same order once all have ended. An earlier request still
    // running is stopped.
    void start(const std::vector<QStringList> &runs, Done done);
    // Stops the request running (SIGTERM: a file being written is dropped whole and
    // the old one stays); its done is never called.
    void cancel();
    bool busy() const { return !procs.empty(); }

private:
    void ended();
    QObject *owner;
    std::vector<QProcess *> procs;
    std::vector<Run> results;
    size_t left = 0;
    Done done;
};
