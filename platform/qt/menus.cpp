// Menus from menu resources, shown in the window's menu bar above the client area.
#include "platform/qt/layer.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <memory>
#include <unordered_map>

namespace {
// Turns a flat menu resource into a tree of records, each reached through a numeric handle and
// paired with Qt objects. An item's record holds its state and applyState copies that to the
// QAction, so Qt is only a mirror. A click runs from the action's triggered signal to chosen,
// which checks owner and state and sends WM_COMMAND. A bar must be loaded first and then given to
// attachMenu: until that sets the owner, a choice goes nowhere. Freeing a bar frees its pop-ups
// too.
struct MenuItemRec {
    UINT id = 0;
    UINT state = 0;            // MFS_GRAYED | MFS_CHECKED as set
    bool popup = false, separator = false;
    QAction *action = nullptr;
    HMENU sub = nullptr;
};

struct MenuRec {
    std::vector<MenuItemRec> items;
    QPointer<QMenu> qmenu;     // a pop-up's Qt menu; the bar has none
    HWND owner = nullptr;
    bool isBar = false;
    std::vector<HMENU> subs;
};
} // namespace

static std::unordered_map<uintptr_t, MenuRec *> g_menus;
// Handles only count up, so the handle of a freed menu finds nothing in g_menus instead of some
// newer menu.
static uintptr_t g_nextMenu = 0x70000;

static MenuRec *menuOf(HMENU m)
{
    auto it = g_menus.find((uintptr_t)m);
    return it == g_menus.end() ? nullptr : it->second;
}

static HMENU newMenu(MenuRec *r)
{
    HMENU h = (HMENU)g_nextMenu;
    g_nextMenu += 0x10;
    g_menus[(uintptr_t)h] = r;
    return h;
}

static void applyState(MenuItemRec &it)
{
    if (!it.action)
        return;
    it.action->setEnabled(!(it.state & MFS_GRAYED));
    // Checkable only while checked: the style draws an empty box before every
    // checkable item, and a plain item shows none.
    bool on = (it.state & MFS_CHECKED) != 0;
    it.action->setCheckable(on);
    it.action->setChecked(on);
}

static QString menuText(const char *t)
{
    // A tab separates the accelerator text, which Qt shows after a tab too.
    return QString::fromUtf8(t ? t : "");
}

// The handles are looked up afresh on each click: the menu may be freed, the owner destroyed, or
// its input blocked by a modal box. The guard matters because the WM_COMMAND handler may destroy
// the window, and freeMenu must then defer deleting the action that is still emitting.
static void chosen(HMENU bar, UINT id)
{
    QtEntry guard;
    MenuRec *r = menuOf(bar);
    if (!r)
        return;
    HWND owner = r->owner;
    Wnd *w = wndOf(owner);
    if (!w || !inputAllowed(w))
        return;
    UINT st = GetMenuState(bar, id, MF_BYCOMMAND);
    if (st == (UINT)-1 || (st & MF_GRAYED))
        return;            // a grey item cannot be chosen
    SendMessageA(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Builds one level from items[i]; returns the index after the level's last item.
static int buildLevel(const MenuRes *res, int i, MenuRec *rec, HMENU top)
{
    while (i < res->count) {
        const MenuItemRes &mi = res->items[i];
        MenuItemRec it;
        it.id = mi.id;
        it.state = (mi.flags & MF_GRAYED ? MFS_GRAYED : 0) | (mi.flags & MF_CHECKED ? MFS_CHECKED : 0);
        it.separator = (mi.flags & MF_SEPARATOR) != 0;
        it.popup = (mi.flags & MF_POPUP) != 0;
        i++;
        if (it.popup) {
            auto *sub = new MenuRec;
            sub->qmenu = new QMenu(menuText(mi.text));
            HMENU sh = newMenu(sub);
            it.sub = sh;
            rec->subs.push_back(sh);
            i = buildLevel(res, i, sub, top);
            // This action belongs to the QMenu, unlike the plain ones created below; freeMenu
            // relies on that difference.
            it.action = sub->qmenu->menuAction();
        } else if (!it.separator) {
            it.action = new QAction(menuText(mi.text));
            UINT id = it.id;
            QAction *a = it.action;
            QObject::connect(a, &QAction::triggered, a, [top, id, a] {
                // The mark is the program's: undo Qt's own toggle.
                UINT st = GetMenuState(top, id, MF_BYCOMMAND);
                // The "not found" result has all bits set, so it must be ruled out before a flag
                // is tested.
                bool on = st != (UINT)-1 && (st & MF_CHECKED);
                a->setCheckable(on);
                a->setChecked(on);
                chosen(top, id);
            });
        }
        applyState(it);
        rec->items.push_back(it);
        // A bar has no QMenu to fill; attachMenu adds its items to the QMenuBar later.
        if (rec->qmenu) {
            if (it.separator)
                rec->qmenu->addSeparator();
            else
                rec->qmenu->addAction(it.action);
        }
        // The flag is read from this item even after a recursion has moved i past its children, so
        // a last pop-up closes its parent's level too.
        if (mi.flags & MF_END)
            break;
    }
    return i;
}

HMENU loadMenuRes(const MenuRes *res)
{
    if (!res || !res->items || res->count <= 0)
        return nullptr;
    auto *bar = new MenuRec;
    bar->isBar = true;
    // The handle has to exist before the items are built, as their click handlers capture it and
    // search the whole tree from it.
    HMENU h = newMenu(bar);
    buildLevel(res, 0, bar, h);
    return h;
}

HMENU LoadMenuA(HINSTANCE inst, LPCSTR name)
{
    return loadMenuRes((const MenuRes *)findResource(inst, RT_MENU_RES, name));
}

static void freeMenu(HMENU h)
{
    MenuRec *r = menuOf(h);
    if (!r)
        return;
    // Out of the table first, so that a lookup of this handle during the rest of the teardown
    // finds nothing.
    g_menus.erase((uintptr_t)h);
    for (HMENU s : r->subs)
        freeMenu(s);
    // Only plain items own their action. A pop-up's action goes with its QMenu, and deleting it
    // here as well would free it twice.
    for (auto &it : r->items)
        if (!it.popup && it.action) {
            if (qtEntryDepth() > 0)
                it.action->deleteLater();
            else
                delete it.action;
        }
    if (r->qmenu) {
        if (qtEntryDepth() > 0)
            r->qmenu->deleteLater();
        else
            delete r->qmenu.data();
    }
    delete r;
}

void destroyMenu(HMENU m) { freeMenu(m); }

void attachMenu(Wnd *w, HMENU menu)
{
    MenuRec *r = menuOf(menu);
    if (!r || !r->isBar || !w->frame)
        return;
    // Clicks are delivered to this window. Pop-up records keep a null owner, as their items report
    // through the bar's handle.
    r->owner = w->h;
    w->menu = menu;
    auto *mb = new QMenuBar(w->frame);
    mb->setNativeMenuBar(false);    // the bar belongs inside the window's outer size
    for (auto &it : r->items) {
        if (it.separator)
            mb->addSeparator();
        else if (it.action)
            mb->addAction(it.action);
    }
    w->menuBar = mb;
}

HMENU GetMenu(HWND h)
{
    Wnd *w = wndOf(h);
    return w && !w->child ? w->menu : nullptr;
}

// By position only this level is searched; by identifier the pop-ups below are searched too, depth
// first, and the first match wins. Pop-ups and separators never match by identifier, so their
// state can be reached by position only. The result points into the record's vector.
static MenuItemRec *findItem(HMENU m, UINT item, bool byPos)
{
    MenuRec *r = menuOf(m);
    if (!r)
        return nullptr;
    if (byPos)
        return item < r->items.size() ? &r->items[item] : nullptr;
    for (auto &it : r->items) {
        if (!it.popup && !it.separator && it.id == item)
            return &it;
        if (it.popup)
            if (MenuItemRec *f = findItem(it.sub, item, false))
                return f;
    }
    return nullptr;
}

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOA *mii)
{
    MenuItemRec *it = findItem(menu, item, byPosition);
    if (!it || !mii)
        return FALSE;
    if (mii->fMask & MIIM_STATE)
        mii->fState = it->state;
    if (mii->fMask & MIIM_ID)
        mii->wID = it->id;
    return TRUE;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA *mii)
{
    MenuItemRec *it = findItem(menu, item, byPosition);
    if (!it || !mii)
        return FALSE;
    if (mii->fMask & MIIM_STATE) {
        // Only the grey and check bits are kept; applyState then brings the QAction into line.
        it->state = mii->fState & (MFS_GRAYED | MFS_CHECKED);
        applyState(*it);
    }
    if (mii->fMask & MIIM_ID)
        it->id = mii->wID;
    return TRUE;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags)
{
    MenuItemRec *it = findItem(menu, id, (flags & MF_BYPOSITION) != 0);
    if (!it)
        return (UINT)-1;
    UINT s = it->state;
    if (it->popup)
        s |= MF_POPUP;
    if (it->separator)
        s |= MF_SEPARATOR;
    return s;
}
