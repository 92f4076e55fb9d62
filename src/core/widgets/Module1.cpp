#include "core/widgets/Module1.h"

#include "core/ModFunLang.h"
#include "core/ModPubFun.h"

#include <QAbstractButton>
#include <QAction>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace Module1 {
namespace {

const char* const kTag = "Tag";
const char* const kToolTipKey = "ToolTipKey";

QString propertyText(const QObject* object, const char* name) {
    return object->property(name).toString().trimmed();
}

// The whole-number value of a key text, 0 when it holds no number.
long keyOf(const QString& text) {
    return ModPubFun::GetLongOrDefault(text, 0);
}

// A menu or action keeps its key in Tag; a caption still holding a number is a key too, and
// is moved into Tag so a later call (after a language switch) finds it.
void translateMenuText(QObject* keyHolder, const QString& caption, const std::function<void(QString)>& set) {
    const QString tag = propertyText(keyHolder, kTag);
    if (ModPubFun::IsNumeric(tag)) {
        set(ModFunLang::GetLangText(keyOf(tag)));
    } else if (ModPubFun::IsNumeric(caption)) {
        keyHolder->setProperty(kTag, caption.trimmed());
        set(ModFunLang::GetLangText(keyOf(caption)));
    }
}

// The tool tip follows its key in ToolTipKey; a tool tip still holding a number becomes the key.
void translateToolTip(QObject* keyHolder, const QString& toolTip, const std::function<void(QString)>& set) {
    QString key = propertyText(keyHolder, kToolTipKey);
    if (!ModPubFun::IsNumeric(key) && ModPubFun::IsNumeric(toolTip)) {
        key = toolTip.trimmed();
        keyHolder->setProperty(kToolTipKey, key);
    }
    if (keyOf(key) > 0)
        set(ModFunLang::GetLangText(keyOf(key)));
}

void translateAction(QAction* action) {
    QObject* holder = action->menu() ? static_cast<QObject*>(action->menu()) : action;
    // A sub-menu may carry its key on the menu or on its action.
    if (holder != action && !ModPubFun::IsNumeric(propertyText(holder, kTag)) &&
        ModPubFun::IsNumeric(propertyText(action, kTag)))
        holder = action;
    translateMenuText(holder, action->text(), [action](const QString& t) { action->setText(t); });
    // An action without a tool tip of its own reports its text as one: only its key counts.
    translateToolTip(action, QString(), [action](const QString& t) { action->setToolTip(t); });
}

void translateControl(QWidget* w) {
    if (w->property(kTag).isValid()) {
        const long key = keyOf(propertyText(w, kTag));
        if (key > 0) {
            const QString text = ModFunLang::GetLangText(key);
            if (auto* label = qobject_cast<QLabel*>(w))
                label->setText(text);
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                button->setText(text);
            else if (auto* group = qobject_cast<QGroupBox*>(w))
                group->setTitle(text);
        }
    }
    translateToolTip(w, w->toolTip(), [w](const QString& t) { w->setToolTip(t); });
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        // A tab's caption and tool tip keys sit on its page.
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget* page = tabs->widget(i);
            const long key = keyOf(propertyText(page, kTag));
            if (key > 0)
                tabs->setTabText(i, ModFunLang::GetLangText(key));
            translateToolTip(page, tabs->tabToolTip(i),
                             [tabs, i](const QString& t) { tabs->setTabToolTip(i, t); });
        }
    }
}

// The actions of a window, each once, in the order they are met.
struct ActionList {
    QList<QAction*> list;
    QSet<QAction*> seen;
    void add(QAction* a) {
        if (!seen.contains(a)) {
            seen.insert(a);
            list.append(a);
        }
    }
    void addAll(QWidget* w) {
        for (QAction* a : w->actions())
            add(a);
    }
};

// Every control of the window in order, without descending into other windows; menus
// (which are windows of their own in Qt) belong to the window that holds them.
void walk(QWidget* parent, ActionList& actions) {
    for (QObject* child : parent->children()) {
        if (auto* action = qobject_cast<QAction*>(child)) {
            actions.add(action);
            continue;
        }
        auto* w = qobject_cast<QWidget*>(child);
        if (!w)
            continue;
        if (auto* menu = qobject_cast<QMenu*>(w))
            actions.add(menu->menuAction()); // a pop-up menu hangs in no menu bar
        else if (w->isWindow())
            continue;
        else
            translateControl(w);
        actions.addAll(w);
        walk(w, actions);
    }
}

} // namespace

void ApplyFormFont(QWidget* form) {
    const QString fontName = ModFunLang::GetLangText(20);
    const long fontSize = keyOf(ModFunLang::GetLangText(21));
    if (!fontName.isEmpty() || fontSize > 0) {
        QFont font = form->font();
        if (!fontName.isEmpty())
            font.setFamily(fontName);
        if (fontSize > 0)
            font.setPointSize(static_cast<int>(fontSize));
        form->setFont(font);
    }
}

void ApplyFormLanguage(QWidget* form) {
    if (!form)
        return;
    const long formKey = keyOf(propertyText(form, kTag));
    if (formKey > 0)
        form->setWindowTitle(ModFunLang::GetLangText(formKey));

    ApplyFormFont(form);

    ActionList actions;
    actions.addAll(form);
    walk(form, actions);
    for (QAction* action : actions.list)
        translateAction(action);
}

void SetTag(QObject* object, int key) {
    if (object)
        object->setProperty(kTag, key);
}

void SetToolTipKey(QObject* object, int key) {
    if (object)
        object->setProperty(kToolTipKey, key);
}

} // namespace Module1
