/*
 * Walks the catalogue's control actions in order, resolves each control through the caller's
 * lookup and hands the object to a helper that finds its type by qobject_cast. A control of a type
 * the helper does not handle is passed over without a report; the returned list holds just the
 * names the lookup could not resolve. Order matters, since items have to be appended before the
 * first can be selected.
 */
#include "app/catalog_controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

namespace frameloom {

using Op = ControlAction::Op;

namespace {

void SetCaptionOf(QObject* object, const QString& text)
{
    // The property branch tests for a declared "text" first, because setProperty on an undeclared
    // name would create a dynamic property instead of failing.
    if (auto* label = qobject_cast<QLabel*>(object))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(object))
        button->setText(text);
    else if (auto* action = qobject_cast<QAction*>(object))
        action->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(object))
        group->setTitle(text);
    else if (object->metaObject()->indexOfProperty("text") >= 0)
        object->setProperty("text", text);
}

void SetHintOf(QObject* object, const QString& text)
{
    if (auto* action = qobject_cast<QAction*>(object))
        action->setToolTip(text);
    else if (auto* widget = qobject_cast<QWidget*>(object))
        widget->setToolTip(text);
}

void AppendItemsTo(QObject* object, const QStringList& items)
{
    // Items go after those already present, so applying the same catalogue twice doubles the list.
    if (auto* combo = qobject_cast<QComboBox*>(object))
        combo->addItems(items);
    else if (auto* list = qobject_cast<QListWidget*>(object))
        list->addItems(items);
}

void SelectFirstOf(QObject* object)
{
    // An empty list gets -1, Qt's index for no current item.
    if (auto* combo = qobject_cast<QComboBox*>(object))
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    else if (auto* list = qobject_cast<QListWidget*>(object))
        list->setCurrentRow(list->count() > 0 ? 0 : -1);
}

}  // namespace

QStringList ApplyCatalogToControls(const MessageCatalog& catalog, const ControlLookup& lookup)
{
    QStringList missing;
    for (const ControlAction& action : catalog.controlActions) {
        QObject* object = lookup(action.control);
        if (!object) {
            // A caption and a hint for the same unknown name give one entry, not two.
            if (!missing.contains(action.control))
                missing.append(action.control);
            continue;
        }
        switch (action.op) {
        case Op::SetCaption:
            SetCaptionOf(object, action.text);
            break;
        case Op::SetHint:
            SetHintOf(object, action.text);
            break;
        case Op::AppendItems:
            AppendItemsTo(object, action.items);
            break;
        case Op::SelectFirst:
            SelectFirstOf(object);
            break;
        case Op::Hide:
        case Op::Show:
            // A QAction is no QWidget, so Hide and Show leave it as it is.
            if (auto* widget = qobject_cast<QWidget*>(object))
                widget->setVisible(action.op == Op::Show);
            break;
        }
    }
    return missing;
}

}  // namespace frameloom
