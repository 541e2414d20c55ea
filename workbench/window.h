// The workbench's main window: the form of the design beside the preview of its
// parts, the turn of the moving part (t0) under it, the figures, and the design's
// file: new, open, save, save as, recent designs, export, undo and redo.
#pragma once
#include <QMainWindow>
#include <QUndoStack>

#include "workbench/design.h"
#include "workbench/exporter.h"

class Form;
class Preview;
class Figures;
class CyclePlot;
class QSlider;
class QAction;
class QMenu;
class QProgressBar;
class QProgressDialog;
class QToolButton;
class QTimer;

class Workbench : public QMainWindow {
public:
    Workbench();
    // Opens a design file; false (and says why) when it is refused, the open design kept.
    bool openFile(const QString &path);
    // Writes the design; false when it could not be written (said in a message box).
    bool saveTo(const QString &path);
    // Exports to path by the exporter's name rule, or the chamber table or plot;
    // the answer arrives later (done gets "" or the exporter's message).
    void exportTo(const QString &path, std::function<void(const QString &)> done = nullptr, bool chambers = false);
    const Design &design() const { return current; }
    // The design as the form shows it, changed by the user: one step to undo.
    void edit(const Design &d, const std::string &key);
    // Nothing is being computed for the preview and the figures.
    bool settled() const { return !compute.busy() && !waiting; }
    bool refusedNow() const { return refusing; }
    Form *form() const { return formPane; }
    Preview *preview() const { return view; }
    Figures *figures() const { return figuresPane; }
    CyclePlot *chamberPlot() const { return plot; }
    QSlider *turn() const { return t0Slider; }
    QUndoStack *undoStack() { return &undo; }
    QString fileName() const { return file; }
    // The question before the design is closed or replaced; true to go on.
    bool maybeSave();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void makeMenus();
    QAction *action(QMenu *menu, const char *text, const QList<QKeySequence> &keys, std::function<void()> run);
    QWidget *makeTurn();
    void apply(const Design &d);
    void refresh();
    void computed(const std::vector<Run> &runs);
    QStringList chamberArgs() const;
    // table: a new chamber table, or null when the one shown still holds.
    void showChambers(const QByteArray &info, const Run *table);
    void setTitle();
    void newDesign();
    void open();
    bool save();
    bool saveAs();
    void exportAs();
    QProgressDialog *exportProgress(const QString &path);
    void exported(const QString &path, const Run &r, const std::function<void(const QString &)> &done);
    void fillRecent();
    void addRecent(const QString &path);
    void tick();
    void play(bool on);
    void showBusy(bool on);
    void load(const Design &d, const QString &path);

    Form *formPane;
    Preview *view;
    Figures *figuresPane;
    CyclePlot *plot;
    QSlider *t0Slider;
    QToolButton *playButton;
    QTimer *player, *busyLater;
    QProgressBar *busy;
    QToolButton *cancelButton;
    QMenu *recent;
    QAction *exportAction;
    QUndoStack undo;
    Exporter compute{this}, exporting{this};
    Design current;
    QString file;
    QStringList tableArgs; // the run of the chamber table shown; empty: none
    std::string playFrom; // t0 when the turn started playing
    bool refusing = false, waiting = false, breakMerge = true, refitNext = true;
};
