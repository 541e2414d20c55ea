#include "workbench/exporter.h"

#include "base/progress.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

static QString &path()
{
    static QString p;
    return p;
}

QString exporterPath()
{
    if (path().isEmpty())
        path() = QCoreApplication::applicationDirPath() + "/zirkora-export";
    return path();
}

void setExporterPath(const QString &p) { path() = p; }

QString exporterMessage(const QByteArray &err)
{
    QStringList lines = QString::fromUtf8(err).split('\n', Qt::SkipEmptyParts);
    for (QString &l : lines)
        if (l.startsWith("zirkora-export: "))
            l.remove(0, 16);
    return lines.join('\n');
}

bool progressOfLine(const QByteArray &line, int *percent, QString *what)
{
    static const QByteArray head = progressHead;
    if (!line.startsWith(head))
        return false;
    qsizetype space = line.indexOf(' ', head.size());
    bool ok = false;
    int p = line.mid(head.size(), space < 0 ? -1 : space - head.size()).toInt(&ok);
    if (!ok || p < 0 || p > 100)
        return false;
    *percent = p;
    *what = space < 0 ? QString() : QString::fromUtf8(line.mid(space + 1));
    return true;
}

void Exporter::start(const std::vector<QStringList> &runs, Done d, Progress pr)
{
    cancel();
    done = std::move(d);
    progress = std::move(pr);
    results.assign(runs.size(), Run{});
    errs.assign(runs.size(), QByteArray());
    left = runs.size();
    for (size_t i = 0; i < runs.size(); i++)
        launch(i, progress ? runs[i] + QStringList{"--progress"} : runs[i]);
}

void Exporter::launch(size_t i, const QStringList &args)
{
    auto *p = new QProcess(owner);
    procs.push_back(p);
    QObject::connect(p, &QProcess::readyReadStandardError, owner, [this, p, i] { readErr(i, p, false); });
    QObject::connect(p, &QProcess::finished, owner, [this, p, i](int code, QProcess::ExitStatus how) {
        results[i].status = how == QProcess::NormalExit ? code : -1;
        results[i].out = p->readAllStandardOutput();
        readErr(i, p, true);
        results[i].err = exporterMessage(errs[i]);
        ended();
    });
    QObject::connect(p, &QProcess::errorOccurred, owner, [this, p, i](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        results[i].status = -1;
        results[i].err = QCoreApplication::translate("Workbench", "%1 を起動できません: %2")
                             .arg(exporterPath(), p->errorString());
        ended();
    });
    // A run outlives no workbench: should this one end unasked, the run is stopped
    // as a stop does (SIGTERM), not left to write on.
    pid_t parent = getpid();
    p->setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            raise(SIGTERM);
    });
    p->start(exporterPath(), args);
}

// Standard error line by line: the progress lines told, the rest kept for the
// message; all: the run has ended and a last line without its newline counts too.
void Exporter::readErr(size_t i, QProcess *p, bool all)
{
    QByteArray &e = errs[i];
    qsizetype from = e.lastIndexOf('\n') + 1;
    e += p->readAllStandardError();
    int pct = -1, seen;
    QString what, doing;
    while (from < e.size()) {
        qsizetype nl = e.indexOf('\n', from);
        if (nl < 0 && !all)
            break;
        qsizetype end = nl < 0 ? e.size() : nl;
        if (progressOfLine(e.mid(from, end - from), &seen, &doing)) {
            e.remove(from, end - from + (nl < 0 ? 0 : 1));
            pct = seen, what = doing;
            continue;
        }
        from = end + 1;
    }
    // The newest only, and last: the listener may run the event loop.
    if (pct >= 0 && progress)
        progress(i, pct, what);
}

void Exporter::ended()
{
    if (--left)
        return;
    for (QProcess *p : procs)
        p->deleteLater();
    procs.clear();
    Done d = std::move(done);
    done = nullptr;
    progress = nullptr;
    if (d)
        d(results);
}

void Exporter::cancel()
{
    for (QProcess *p : procs) {
        QObject::disconnect(p, nullptr, owner, nullptr);
        if (p->state() == QProcess::NotRunning) {
            p->deleteLater();
            continue;
        }
        // Left to end by itself, then freed: waiting here would stall the window.
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        p->terminate();
        stopping.push_back(p);
    }
    procs.clear();
    done = nullptr;
    progress = nullptr;
    left = 0;
    std::erase_if(stopping, [](const QPointer<QProcess> &p) { return !p; });
}

// A process freed while it runs is killed outright (SIGKILL), which leaves a file
// being written under its temporary name where the file system has no nameless
// files. So each is asked to stop as a stop does (SIGTERM: the exporter drops its
// file whole) and given a while to end; only one that does not is killed.
Exporter::~Exporter()
{
    cancel();
    QDeadlineTimer limit(5000);
    for (QPointer<QProcess> &p : stopping) {
        if (!p)
            continue;
        QObject::disconnect(p, nullptr, nullptr, nullptr);
        if (p->state() != QProcess::NotRunning && !p->waitForFinished((int)std::max<qint64>(limit.remainingTime(), 1)))
            p->kill(), p->waitForFinished(1000);
        delete p.data();
    }
}
