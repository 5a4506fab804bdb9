#include "info/InfoAccessible.h"

#include "info/KarvoInfoView.h"

#include "framework/qt/QtText.h"
#include "resources/StringTable.h"

#include <QAccessibleWidget>

namespace {

class CInfoAccessible final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit CInfoAccessible(CKarvoInfoView* pView) : QAccessibleWidget(pView, QAccessible::StaticText) {}

    QString Text() const { return static_cast<CKarvoInfoView*>(widget())->ShownLines().join(QLatin1Char('\n')); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return LoadQString(Str::AccPanelName);
        if (t == QAccessible::Value)
            return Text();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Read only, nothing to select.
    void selection(int, int* pStart, int* pEnd) const override { *pStart = *pEnd = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int nStart, int nEnd) const override
    {
        const QString strText = Text();
        nStart = std::clamp(nStart, 0, static_cast<int>(strText.size()));
        nEnd = nEnd < 0 ? static_cast<int>(strText.size()) : std::clamp(nEnd, nStart, static_cast<int>(strText.size()));
        return strText.mid(nStart, nEnd - nStart);
    }
    int characterCount() const override { return static_cast<int>(Text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int nOffset, int* pStart, int* pEnd) const override
    {
        *pStart = *pEnd = nOffset;
        return {};
    }
};

QAccessibleInterface* InfoFactory(const QString&, QObject* pObject)
{
    if (auto* pView = dynamic_cast<CKarvoInfoView*>(pObject))
        return new CInfoAccessible(pView);
    return nullptr;
}

} // namespace

void InstallInfoAccessibility()
{
    static const bool s_bInstalled = [] {
        QAccessible::installFactory(InfoFactory);
        return true;
    }();
    Q_UNUSED(s_bInstalled);
}
