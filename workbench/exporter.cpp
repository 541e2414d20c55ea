#include "workbench/exporter.h"

#include <QCoreApplication>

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

void Exporter::start(const std::vector<QStringList> &runs, Done d)
{
    cancel();
    done = std::move(d);
    results.assign(runs.size(), Run{});
    left = runs.size();
    for (size_t i = 0; i < runs.size(); i++) {
        auto *p = new QProcess(owner);
        procs.push_back(p);
        QObject::connect(p, &QProcess::finished, owner, [this, p, i](int code, QProcess::ExitStatus how) {
            results[i].status = how == QProcess::NormalExit ? code : -1;
            results[i].out = p->readAllStandardOutput();
            results[i].err = exporterMessage(p->readAllStandardError());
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
        p->start(exporterPath(), runs[i]);
    }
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
    }
    procs.clear();
    done = nullptr;
    left = 0;
}
