#include "app/MenuAccessible.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QHash>
#include <QMenu>
#include <QPointer>

namespace {

// "新建(&N)\tCtrl+N": the label without its "&" marks, and the key text.
QString LabelOf(const QString& strText)
{
    QString strLabel = strText.section(QLatin1Char('\t'), 0, 0);
    QString strOut;
    for (qsizetype i = 0; i < strLabel.size(); ++i) {
        if (strLabel[i] == QLatin1Char('&') && i + 1 < strLabel.size())
            ++i;   // "&&" is one "&"; "&N" is N
        strOut += strLabel[i];
    }
    return strOut;
}

QString KeyTextOf(const QString& strText)
{
    return strText.section(QLatin1Char('\t'), 1);
}

class CMenuAccessible;

class CMenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    CMenuItemAccessible(QMenu* pMenu, QAction* pAction) : m_pMenu(pMenu), m_pAction(pAction) {}

    bool isValid() const override { return m_pMenu && m_pAction; }
    QObject* object() const override { return m_pAction; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_pMenu); }
    QAccessibleInterface* child(int nIndex) const override
    {
        return nIndex == 0 && m_pAction && m_pAction->menu() ? QAccessible::queryAccessibleInterface(m_pAction->menu())
                                                             : nullptr;
    }
    int childCount() const override { return m_pAction && m_pAction->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* pChild) const override { return pChild && pChild == child(0) ? 0 : -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!m_pAction)
            return {};
        if (t == QAccessible::Name)
            return LabelOf(m_pAction->text());
        if (t == QAccessible::Accelerator)
            return KeyTextOf(m_pAction->text());
        if (t == QAccessible::Description || t == QAccessible::Help)
            return m_pAction->statusTip();   // what the status bar says of it
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = m_pMenu->actionGeometry(m_pAction);
        return {m_pMenu->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override
    {
        return m_pAction && m_pAction->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.disabled = !m_pAction->isEnabled();
        s.invisible = !m_pAction->isVisible() || !m_pMenu->isVisible();
        s.checkable = m_pAction->isCheckable();
        s.checked = m_pAction->isChecked();
        s.focusable = !m_pAction->isSeparator();
        s.focused = s.hotTracked = m_pMenu->activeAction() == m_pAction;
        s.hasPopup = m_pAction->menu() != nullptr;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() && !m_pAction->isSeparator() && m_pAction->isEnabled() ? QStringList{pressAction()}
                                                                                : QStringList{};
    }
    void doAction(const QString& strName) override
    {
        if (strName == pressAction() && isValid() && m_pAction->isEnabled()) {
            m_pMenu->setActiveAction(m_pAction);
            m_pAction->trigger();
            m_pMenu->close();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override
    {
        const QString strKey = text(QAccessible::Accelerator);
        return strKey.isEmpty() ? QStringList{} : QStringList{strKey};
    }

private:
    QPointer<QMenu> m_pMenu;
    QPointer<QAction> m_pAction;
};

class CMenuAccessible final : public QAccessibleWidget
{
public:
    explicit CMenuAccessible(QMenu* pMenu) : QAccessibleWidget(pMenu, QAccessible::PopupMenu) {}
    ~CMenuAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_items))
            if (QAccessible::accessibleInterface(id))
                QAccessible::deleteAccessibleInterface(id);
    }

    QMenu* Menu() const { return static_cast<QMenu*>(widget()); }

    int childCount() const override { return static_cast<int>(Menu()->actions().size()); }
    QAccessibleInterface* child(int nIndex) const override
    {
        const QList<QAction*> actions = Menu()->actions();
        if (nIndex < 0 || nIndex >= actions.size())
            return nullptr;
        QAction* pAction = actions[nIndex];
        QAccessible::Id& id = m_items[pAction];
        if (!id || !QAccessible::accessibleInterface(id))
            id = QAccessible::registerAccessibleInterface(new CMenuItemAccessible(Menu(), pAction));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* pChild) const override
    {
        if (!pChild || pChild->role() == QAccessible::PopupMenu)
            return -1;
        return static_cast<int>(Menu()->actions().indexOf(qobject_cast<QAction*>(pChild->object())));
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAction* pAction = Menu()->actionAt(Menu()->mapFromGlobal(QPoint(x, y)));
        return pAction ? child(static_cast<int>(Menu()->actions().indexOf(pAction))) : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return LabelOf(Menu()->title());
        return QAccessibleWidget::text(t);
    }

private:
    mutable QHash<QAction*, QAccessible::Id> m_items;
};

QAccessibleInterface* MenuFactory(const QString&, QObject* pObject)
{
    if (auto* pMenu = qobject_cast<QMenu*>(pObject))
        return new CMenuAccessible(pMenu);
    return nullptr;
}

} // namespace

void InstallMenuAccessibility()
{
    static const bool s_bInstalled = [] {
        QAccessible::installFactory(MenuFactory);
        return true;
    }();
    Q_UNUSED(s_bInstalled);
}
