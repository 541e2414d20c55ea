/*
 * Holds the design being edited in current and keeps the form, the preview, the figures, the plot
 * and the undo history in step with it. edit() pushes a step whose redo() calls apply(), which
 * fills the form and calls refresh(); that checks the values and starts the exporter's runs, and
 * computed() shows what they return. Playing the turn changes t0 in current directly and becomes
 * one undo step when it stops. Exports go through an object of their own, exporting, beside
 * compute. load() replaces the design and empties the history.
 */
#include "workbench/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPointer>
#include <QProgressDialog>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include "workbench/chamber_labels.h"
#include "workbench/cycle_plot.h"
#include "workbench/dialogs.h"
#include "workbench/figures.h"
#include "workbench/form.h"
#include "workbench/preview.h"
#include "workbench/texts.h"

namespace {

// One step to undo: the design before and after a change of one key; the
// keystrokes in one field merge into one step until the field is left.
class Edit : public QUndoCommand {
public:
    // fresh is the window's breakMerge at the moment of the push: true keeps this step apart from
    // the one before it.
    Edit(Workbench *w, std::function<void(const Design &)> apply, Design before, Design after, const std::string &key,
         bool fresh)
        : w(w), apply(std::move(apply)), before(std::move(before)), after(std::move(after)), key(key), fresh(fresh)
    {
        setText(QString::fromStdString(key));
    }
    void undo() override { apply(before); }
    // QUndoStack::push() calls redo() at once, so pushing a step is also what applies it.
    void redo() override { apply(after); }
    // The stack offers a merge only to neighbours with the same id, and never for -1. One shared
    // id leaves the choice to mergeWith() and makes its cast valid.
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        auto *o = static_cast<const Edit *>(other);
        if (o->fresh || o->key != key)
            return false;
        // before stays and only after moves on: typing 1, 2, 5 into R gives one step that leads
        // straight to "125", and undo returns to the value before the first keystroke.
        after = o->after;
        return true;
    }

private:
    Workbench *w;
    std::function<void(const Design &)> apply;
    Design before, after;
    std::string key;
    bool fresh;
};

const int maxRecent = 8;

QString designFilter() { return tx("設計ファイル (*.zirkora.json *.json);;すべてのファイル (*)"); }

QString exportFilter()
{
    return tx("DXF 図面 (*.dxf);;SVG 図面 (*.svg);;CSV 表 (*.csv);;STEP 立体 (*.step *.stp);;STL 立体 (*.stl);;"
              "3MF 立体 (*.3mf);;BMP 画像 (*.bmp);;GIF アニメーション (*.gif);;すべてのファイル (*)");
}

// The chamber table and plot, offered where the design has chambers: the same
// names (.csv, .svg) with the exporter's --chambers.
QString chamberFilters() { return tx("部屋の面積の表 (*.csv);;部屋の面積のグラフ (*.svg)"); }

QStringList qargs(const std::vector<std::string> &a)
{
    QStringList l;
    for (const std::string &s : a)
        l << QString::fromStdString(s);
    return l;
}

} // namespace

Workbench::Workbench()
{
    formPane = new Form;
    view = new Preview;
    figuresPane = new Figures;
    auto *scroll = new QScrollArea;
    scroll->setWidget(formPane);
    scroll->setWidgetResizable(true);
    // The form's preferred width plus 24 pixels, so that the splitter cannot squeeze the pane
    // below it.
    scroll->setMinimumWidth(formPane->sizeHint().width() + 24);
    auto *middle = new QWidget;
    auto *mv = new QVBoxLayout(middle);
    mv->setContentsMargins(0, 0, 0, 0);
    mv->addWidget(view, 1);
    mv->addWidget(makeTurn());
    auto *split = new QSplitter;
    split->addWidget(scroll);
    split->addWidget(middle);
    plot = new CyclePlot;
    plot->hide();
    auto *right = new QSplitter(Qt::Vertical);
    right->addWidget(figuresPane);
    right->addWidget(plot);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    setCentralWidget(split);
    busy = new QProgressBar;
    // A range of 0 to 0 shows a moving bar without a percentage, until the first progress report
    // sets a real range.
    busy->setRange(0, 0);
    busy->setMaximumWidth(120);
    cancelButton = new QToolButton;
    cancelButton->setText(tx("中止"));
    cancelButton->setObjectName("cancel");
    QObject::connect(cancelButton, &QToolButton::clicked, this, [this] {
        compute.cancel();
        // Results lower waiting and hide the bar in computed(); a cancelled computation brings
        // none to show, so both are done here.
        waiting = false;
        showBusy(false);
        statusBar()->showMessage(tx("計算を中止しました"));
    });
    // The progress shows only for a computation that takes a while.
    busyLater = new QTimer(this);
    busyLater->setSingleShot(true);
    busyLater->setInterval(300);
    // Asked again when the time is up: runs that ended within the 300 ms leave the bar hidden.
    QObject::connect(busyLater, &QTimer::timeout, this, [this] { showBusy(compute.busy()); });
    statusBar()->addPermanentWidget(busy);
    statusBar()->addPermanentWidget(cancelButton);
    showBusy(false);
    makeMenus();
    new DialogKeeper(this);
    formPane->changed = [this](const std::string &key) { edit(formPane->design(), key); };
    // The next edit is then a step of its own, even if the user returns to the same field.
    formPane->finished = [this] { breakMerge = true; };
    QObject::connect(&undo, &QUndoStack::cleanChanged, this, [this] { setTitle(); });
    resize(1180, 720);
    // Has to come last: through play(), apply() and refresh() it uses the form, the view, the
    // plot, the slider, the player, the timer and exportAction.
    load(defaultDesign(), QString());
}

QWidget *Workbench::makeTurn()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(6, 0, 6, 0);
    playButton = new QToolButton;
    playButton->setCheckable(true);
    playButton->setText(tx("再生"));
    playButton->setObjectName("play");
    t0Slider = new QSlider(Qt::Horizontal);
    // 360 is left out, as it is the same position as 0.
    t0Slider->setRange(0, 359);
    t0Slider->setObjectName("t0slider");
    h->addWidget(new QLabel(tx("回転 t0")));
    h->addWidget(t0Slider, 1);
    h->addWidget(playButton);
    player = new QTimer(this);
    // At most 25 frames a second; tick() lets a beat pass while the last frame is still being
    // computed.
    player->setInterval(40);
    QObject::connect(player, &QTimer::timeout, this, [this] { tick(); });
    QObject::connect(playButton, &QToolButton::toggled, this, [this](bool on) { play(on); });
    // Only the user's moves arrive: the program moves it with its signals blocked.
    QObject::connect(t0Slider, &QSlider::valueChanged, this, [this](int v) {
        Design d = current;
        d["t0"] = std::to_string(v);
        // Stopping first makes the turn a step of its own before this move is pushed. That may set
        // the slider back in refresh(), but v already holds the user's position.
        play(false);
        edit(d, "t0");
    });
    // The moves of one drag merge under "t0"; letting go ends the step.
    QObject::connect(t0Slider, &QSlider::sliderReleased, this, [this] { breakMerge = true; });
    return w;
}

// The keys may be empty, or several for one entry, as for redo.
QAction *Workbench::action(QMenu *menu, const char *text, const QList<QKeySequence> &keys, std::function<void()> run)
{
    QAction *a = menu->addAction(tx(text));
    a->setShortcuts(keys);
    QObject::connect(a, &QAction::triggered, this, std::move(run));
    return a;
}

void Workbench::makeMenus()
{
    QMenu *f = menuBar()->addMenu(tx("ファイル(&F)"));
    action(f, "新規(&N)", {QKeySequence::New}, [this] { newDesign(); });
    action(f, "開く(&O)...", {QKeySequence::Open}, [this] { open(); });
    recent = f->addMenu(tx("最近使った設計(&R)"));
    recent->setObjectName("recent");
    // Filled anew at each opening, so that files added since the last time are listed.
    QObject::connect(recent, &QMenu::aboutToShow, this, [this] { fillRecent(); });
    action(f, "保存(&S)", {QKeySequence::Save}, [this] { save(); });
    action(f, "名前を付けて保存(&A)...", {QKeySequence("Ctrl+Shift+S")}, [this] { saveAs(); });
    f->addSeparator();
    // Kept in a member because refresh() and computed() switch it with the state of the design.
    exportAction = action(f, "エクスポート(&E)...", {QKeySequence("Ctrl+E")}, [this] { exportAs(); });
    f->addSeparator();
    action(f, "終了(&Q)", {QKeySequence("Ctrl+Q")}, [this] { close(); });
    QMenu *e = menuBar()->addMenu(tx("編集(&E)"));
    // Stopping first records the running turn as a step, so that undo takes back that turn and not
    // the step before it.
    QAction *u = action(e, "元に戻す(&U)", {QKeySequence("Ctrl+Z")}, [this] { play(false), undo.undo(); });
    QAction *r = action(e, "やり直し(&R)", {QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")},
                        [this] { play(false), undo.redo(); });
    QObject::connect(&undo, &QUndoStack::canUndoChanged, u, &QAction::setEnabled);
    QObject::connect(&undo, &QUndoStack::canRedoChanged, r, &QAction::setEnabled);
    // The signals come only on a change, so the state at the start is set by hand.
    u->setEnabled(false);
    r->setEnabled(false);
    QMenu *v = menuBar()->addMenu(tx("表示(&V)"));
    action(v, "全体を表示(&F)", {QKeySequence("Ctrl+0")}, [this] { view->fit(); });
    action(v, "回転の再生/停止(&P)", {QKeySequence("Ctrl+P")}, [this] { playButton->toggle(); });
    QMenu *h = menuBar()->addMenu(tx("ヘルプ(&H)"));
    action(h, "バージョン情報(&A)", {}, [this] {
        QMessageBox::about(this, tx("バージョン情報"),
                           tx("Zirkora ワークベンチ %1\n部品の設計、図形の値、エクスポート。").arg(ZIRKORA_VERSION));
    });
}

void Workbench::edit(const Design &d, const std::string &key)
{
    // An edit that changes nothing leaves no step, such as a blank typed after a number, which
    // Form::design() trims away.
    if (d == current)
        return;
    // Another key ends a running turn, and its step is pushed first, so that current already holds
    // the angle reached when it is copied as the state before this edit. t0 is excepted because
    // the turn itself is recorded under it.
    if (key != "t0")
        play(false);
    // current is copied as the old state before redo() overwrites it, and breakMerge is used up by
    // this one step.
    undo.push(new Edit(this, [this](const Design &x) { apply(x); }, current, d, key, breakMerge));
    breakMerge = false;
}

void Workbench::apply(const Design &d)
{
    current = d;
    // setDesign() reports nothing back, so typing, undo and loading can all end here without
    // starting another edit.
    formPane->setDesign(d);
    refresh();
}

void Workbench::refresh()
{
    // Old marks go first; then each value is judged afresh, an empty answer from checkValue()
    // meaning no complaint.
    formPane->clearMarks();
    for (const auto &[k, v] : current)
        if (std::string why = checkValue(k, v); !why.empty())
            formPane->mark(k, QString::fromStdString(why));
    auto t0 = current.find("t0");
    // While the user holds the slider it is not moved from under the hand.
    if (t0 != current.end() && !t0Slider->isSliderDown()) {
        QSignalBlocker quiet(t0Slider);
        // % keeps the sign in C++, so 360 is added and the remainder taken again: -30 stays -30,
        // becomes 330 and stays 330. atoi() drops a fraction, so 12.5 stands at 12.
        t0Slider->setValue(((std::atoi(t0->second.c_str()) % 360) + 360) % 360);
    }
    view->setInches(current.count("units") && current.at("units") == "in");
    // A marked value stops everything here: a computation still under way belongs to an older
    // design, and its result would replace the message.
    if (formPane->marked()) {
        compute.cancel();
        waiting = false;
        showBusy(false);
        refusing = true;
        exportAction->setEnabled(false);
        figuresPane->refused(tx("値を直すまでエクスポートできません"));
        return;
    }
    // The figures take the thickness (the chambers' volumes, the displacement); the
    // curves' table does not.
    QStringList base = qargs(designArgs(current, false)), all = qargs(designArgs(current, true));
    waiting = true;
    // The plot gets the new angle at once, without waiting for the exporter.
    plot->setAngle(std::atof(current.count("t0") ? current.at("t0").c_str() : "0"));
    // The order matters: computed() takes the figures from run 0 and the curves from run 1, and a
    // table, if asked for, is run 2.
    std::vector<QStringList> runs = {all + QStringList{"--info"}, base + QStringList{"--format", "csv", "-o", "-"}};
    // The table over the cycle does not change as the part turns: asked for again
    // only when the rest of the design changed.
    QStringList table = chamberArgs() + QStringList{"--chambers", "-o", "-"};
    // tableArgs holds the arguments of the last table that succeeded. chamberArgs() drops t0, so a
    // turn gives the same list and the run is left out.
    if (table != tableArgs)
        runs.push_back(table);
    busy->setRange(0, 0);
    // The figures' run is the long one (the chamber walk): its share done is shown.
    auto moved = [this](size_t i, int percent, const QString &) {
        if (i == 0)
            busy->setRange(0, 100), busy->setValue(percent);
    };
    compute.start(
        runs,
        [this, table](const std::vector<Run> &r) {
            // Set before computed(), since showChambers() looks at it. A failed table empties it,
            // which clears the plot now and makes the next refresh ask again.
            if (r.size() > 2)
                tableArgs = r[2].status == 0 ? table : QStringList();
            computed(r);
        },
        moved);
    // Starting a running timer begins its 300 ms anew, so the delay counts from the latest change.
    busyLater->start();
}

void Workbench::computed(const std::vector<Run> &runs)
{
    waiting = false;
    showBusy(false);
    const Run &info = runs[0], &csv = runs[1];
    // The table is not counted here: if it alone fails, the figures and the export remain
    // available.
    refusing = info.status != 0 || csv.status != 0;
    exportAction->setEnabled(!refusing);
    if (refusing) {
        // The first line of the failed run's message; if both failed, that of the figures.
        QString why = (info.status ? info.err : csv.err).section('\n', 0, 0);
        std::string key = keyOfMessage(why.toStdString());
        // Without a key no field can be marked, and the reason appears only in the figures' pane.
        if (!key.empty())
            formPane->mark(key, why);
        figuresPane->refused(why);
        return;
    }
    // A run that succeeded may still have written to err; those lines become the warnings.
    figuresPane->show(info.out, info.err);
    // Comes before showChambers(), which places its labels by the figure held in the view.
    view->setFigure(figureOfCsv(csv.out));
    showChambers(info.out, runs.size() > 2 ? &runs[2] : nullptr);
    // Raised by load() and kept until a result is shown, so that a new design is fitted once, even
    // if its first values were refused, while edits leave the zoom alone.
    if (refitNext)
        view->fit();
    refitNext = false;
}

// The chambers over the cycle from t0 = 0, so that the current angle moves along
// the plot as the part turns.
QStringList Workbench::chamberArgs() const
{
    Design d = current;
    // The chambers come from the exact curves: the parts, layers and arcs of the
    // file do not change them.
    for (const char *k : {"t0", "layers", "only", "arcs"})
        d.erase(k);
    return qargs(designArgs(d, true));
}

// The sets of chambers that the figures list: their curves and how many.
static std::vector<ChamberSetNames> chamberSetsOf(const QByteArray &info)
{
    std::vector<ChamberSetNames> sets;
    nlohmann::json j = nlohmann::json::parse(info.constData(), info.constData() + info.size(), nullptr, false);
    if (!j.is_object() || !j.contains("chambers") || !j["chambers"].is_array())
        return sets;
    // An entry without both names as strings is passed over; a count that is missing or not an
    // integer becomes 0.
    for (const auto &c : j["chambers"])
        if (c.contains("outer") && c.contains("inner") && c["outer"].is_string() && c["inner"].is_string())
            sets.push_back({QString::fromStdString(c["outer"].get<std::string>()),
                            QString::fromStdString(c["inner"].get<std::string>()),
                            c.contains("count") && c["count"].is_number_integer() ? c["count"].get<int>() : 0});
    return sets;
}

// The chambers where the design has them: shaded and numbered with their current
// areas in the preview, over the cycle in the plot. A design without chambers (or
// an exporter that counts none) hides both.
void Workbench::showChambers(const QByteArray &info, const Run *table)
{
    std::vector<ChamberSetNames> sets = chamberSetsOf(info);
    std::vector<std::pair<QString, QString>> shaded;
    for (const ChamberSetNames &c : sets)
        shaded.push_back({c.outer, c.inner});
    view->setChambers(shaded);
    // tableArgs is empty after a failed table, and the plot must not go on showing an older one
    // then.
    if (sets.empty() || tableArgs.isEmpty())
        plot->setTable({});
    else if (table) // else the table shown is still the design's
        plot->setTable(chambersOfCsv(table->out));
    // Comes last because the labels are made from the figure, the table and the current row
    // together.
    view->setChamberLabels(chamberLabels(view->figure(), sets, plot->table(), plot->currentRow()));
}

void Workbench::showBusy(bool on)
{
    busy->setVisible(on);
    cancelButton->setVisible(on);
}

void Workbench::setTitle()
{
    QString name = file.isEmpty() ? tx("無題") : QFileInfo(file).fileName();
    // Qt shows its mark for unsaved changes in place of [*], or nothing, as setWindowModified()
    // says.
    setWindowTitle(tx("%1[*] – Zirkora ワークベンチ").arg(name));
    setWindowModified(!undo.isClean());
}

void Workbench::load(const Design &d, const QString &path)
{
    // Before undo.clear(), because stopping a turn pushes a step, which would otherwise land in
    // the new history.
    play(false);
    undo.clear();
    file = path;
    breakMerge = refitNext = true;
    // Called directly and not through edit(), so that loading is no step to undo.
    apply(d);
    undo.setClean();
    setTitle();
}

void Workbench::newDesign()
{
    if (maybeSave())
        load(defaultDesign(), QString());
}

bool Workbench::openFile(const QString &path)
{
    // A failed read fills only this local design, so the one being edited stays. Unsaved changes
    // are not asked about here; open() and the recent files do that before they call.
    Design d;
    std::string why = readDesignFile(path.toStdString(), &d);
    if (!why.empty()) {
        QMessageBox::warning(this, tx("設計を開けません"), QString::fromStdString(why));
        return false;
    }
    load(d, path);
    addRecent(path);
    return true;
}

void Workbench::open()
{
    if (!maybeSave())
        return;
    QString path = QFileDialog::getOpenFileName(this, tx("設計を開く"), QFileInfo(file).path(), designFilter(),
                                                nullptr, QFileDialog::DontUseNativeDialog);
    if (!path.isEmpty())
        openFile(path);
}

bool Workbench::saveTo(const QString &path)
{
    // An empty text means that the design cannot be written; checkDesign() then gives the reason
    // for the message.
    std::string text = designText(current);
    if (text.empty()) {
        QMessageBox::warning(this, tx("設計を保存できません"),
                             tx("値を直してください: %1").arg(QString::fromStdString(checkDesign(current))));
        return false;
    }
    if (std::string why = saveText(path.toStdString(), text); !why.empty()) {
        QMessageBox::warning(this, tx("設計を保存できません"),
                             tx("%1 に書き込めません: %2").arg(path, QString::fromStdString(why)));
        return false;
    }
    // The name and the clean state change only after the write succeeded, so a failed save still
    // counts as unsaved.
    file = path;
    undo.setClean();
    setTitle();
    addRecent(path);
    statusBar()->showMessage(tx("保存しました: %1").arg(path), 5000);
    return true;
}

bool Workbench::save() { return file.isEmpty() ? saveAs() : saveTo(file); }

bool Workbench::saveAs()
{
    QFileDialog dlg(this, tx("設計を名前を付けて保存"), file.isEmpty() ? QString() : file, designFilter());
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // Added to a name typed without a suffix: "part" becomes "part.zirkora.json".
    dlg.setDefaultSuffix("zirkora.json");
    // A closed dialog counts as not saved, and maybeSave() passes that on, so the caller keeps the
    // design.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    return saveTo(dlg.selectedFiles().first());
}

// The progress of an export, shown at once with its stop button: any export can
// be stopped, however short. The bar moves once the exporter says how far it is.
QProgressDialog *Workbench::exportProgress(const QString &path)
{
    auto *progress = new QProgressDialog(tx("%1 を書いています...").arg(QFileInfo(path).fileName()), tx("中止"), 0, 0,
                                         this);
    progress->setWindowTitle(tx("エクスポート"));
    progress->setWindowModality(Qt::WindowModal);
    // Reaching 100 percent must not reset or close the dialog, since the exporter may still be
    // finishing; exportTo() removes it when the run has ended.
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    progress->setMinimumDuration(0);
    // Stopped by the user: the exporter drops its file, the old one stays.
    QObject::connect(progress, &QProgressDialog::canceled, this, [this, progress] {
        exporting.cancel();
        // Deleted later, because the dialog is still inside its own signal here.
        progress->deleteLater();
        statusBar()->showMessage(tx("エクスポートを中止しました"), 5000);
    });
    progress->show();
    return progress;
}

void Workbench::exportTo(const QString &path, std::function<void(const QString &)> done, bool chambers)
{
    bool solids = solidsOfFile(path.toStdString());
    // As in refresh(), the thickness goes along only where it counts: for a solid, or for the
    // chambers.
    QStringList args = qargs(designArgs(current, solids || chambers)) + QStringList{"-o", path};
    if (chambers)
        args << "--chambers";
    // Turns null once the dialog is deleted, as after a stop, so the callbacks below can test it
    // before they touch it.
    QPointer<QProgressDialog> progress = exportProgress(path);
    auto ended = [this, path, progress, done](const std::vector<Run> &r) {
        if (progress) {
            progress->reset();
            progress->deleteLater();
        }
        exported(path, r[0], done);
    };
    // Later: setting a modal dialog's value runs the event loop.
    auto moved = [progress](size_t, int percent, const QString &) {
        // The test stands inside the queued call because the dialog may be stopped or deleted
        // between the report and its turn in the event loop.
        QMetaObject::invokeMethod(
            progress,
            [progress, percent] {
                if (progress && !progress->wasCanceled())
                    progress->setRange(0, 100), progress->setValue(percent);
            },
            Qt::QueuedConnection);
    };
    exporting.start({args}, ended, moved);
}

void Workbench::exported(const QString &path, const Run &r, const std::function<void(const QString &)> &done)
{
    QString why = r.status == 0 ? QString() : r.err;
    // A failure without a message gets a general one, as an empty reason would pass for success
    // below.
    if (why.isEmpty() && r.status != 0)
        why = tx("エクスポートが途中で終わりました");
    if (!why.isEmpty())
        QMessageBox::warning(this, tx("エクスポートできません"), why);
    else
        statusBar()->showMessage(tx("書き出しました: %1").arg(path), 5000);
    // done gets an empty text for success, otherwise the reason shown to the user.
    if (done)
        done(why);
}

void Workbench::exportAs()
{
    if (refusing) {
        QMessageBox::warning(this, tx("エクスポートできません"), tx("値を直すまでエクスポートできません"));
        return;
    }
    QSettings s;
    QFileDialog dlg(this, tx("エクスポート"), s.value("exportFolder").toString(),
                    exportFilter() + (plot->isVisible() ? ";;" + chamberFilters() : QString()));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    QString path = dlg.selectedFiles().first();
    s.setValue("exportFolder", QFileInfo(path).path());
    // The table of chambers and the drawing's own table both end in .csv, so the path cannot tell
    // them apart; the chosen filter does.
    exportTo(path, nullptr, chamberFilters().split(";;").contains(dlg.selectedNameFilter()));
}

void Workbench::addRecent(const QString &path)
{
    QSettings s;
    QStringList l = s.value("recent").toStringList();
    // The absolute path keeps a file opened once by a relative and once by a full path from being
    // listed twice.
    QString full = QFileInfo(path).absoluteFilePath();
    l.removeAll(full);
    l.prepend(full);
    // The newest stands first, so cutting at maxRecent drops the oldest.
    s.setValue("recent", l.mid(0, maxRecent));
}

void Workbench::fillRecent()
{
    recent->clear();
    QStringList l = QSettings().value("recent").toStringList();
    for (const QString &p : l) {
        QAction *a = recent->addAction(QFileInfo(p).fileName());
        a->setToolTip(p);
        // The path is copied into the slot, since the list is gone by the time the entry is
        // clicked.
        QObject::connect(a, &QAction::triggered, this, [this, p] {
            if (maybeSave())
                openFile(p);
        });
    }
    if (l.isEmpty())
        recent->addAction(tx("(なし)"))->setEnabled(false);
}

void Workbench::play(bool on)
{
    // The timer tells whether the part is turning, so play(false) can be called at any time and
    // does nothing when it is at rest.
    if (on == player->isActive())
        return;
    if (playButton->isChecked() != on) {
        // A start or stop that did not come from the button sets it quietly, or its toggled signal
        // would call play() again.
        QSignalBlocker quiet(playButton);
        playButton->setChecked(on);
    }
    playButton->setText(on ? tx("停止") : tx("再生"));
    if (on) {
        // tick() goes past the undo stack, so the angle at the start is remembered here for the
        // step pushed at the end.
        playFrom = current.count("t0") ? current["t0"] : "0";
        player->start();
        return;
    }
    player->stop();
    // The whole turn is one step to undo.
    Design after = current;
    // The starting angle is put back so that edit() sees it as the old state and the reached angle
    // as the new one: playing from 10 to 50 gives one step from 10 to 50.
    current["t0"] = playFrom;
    // Raised before the push to keep the turn out of an earlier t0 step, and again after it,
    // because edit() lowers it and the next move must not join the turn.
    breakMerge = true;
    edit(after, "t0");
    breakMerge = true;
}

// A frame of the turn: 2 degrees on, once the last frame has arrived.
void Workbench::tick()
{
    if (!settled())
        return;
    int t0 = current.count("t0") ? std::atoi(current["t0"].c_str()) : 0;
    // 358 goes on to 360 % 360 = 0. The frame then takes the same way as apply(), except that
    // current is changed in place.
    current["t0"] = std::to_string(((t0 + 2) % 360 + 360) % 360);
    formPane->setDesign(current);
    refresh();
}

bool Workbench::maybeSave()
{
    // True lets the caller drop the design: it was unchanged, saved or given up. A save that fails
    // or is cancelled gives false, just as the cancel button does.
    if (undo.isClean())
        return true;
    QString name = file.isEmpty() ? tx("無題") : QFileInfo(file).fileName();
    QMessageBox box(QMessageBox::Question, tx("Zirkora ワークベンチ"),
                    tx("設計「%1」は変更されています。保存しますか?").arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void Workbench::closeEvent(QCloseEvent *e)
{
    // A running turn becomes a step first, so that the history is no longer clean and maybeSave()
    // asks about the new angle.
    play(false);
    if (maybeSave())
        e->accept();
    else
        e->ignore();
}
