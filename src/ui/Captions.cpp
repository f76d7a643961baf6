#include "ui/Captions.h"

#include "config/CoTypVar.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace vortan {
namespace {

void SetText(QObject& Target, const QString& Text) {
    if (auto* M = qobject_cast<QMenu*>(&Target))
        M->setTitle(Text);
    else if (auto* A = qobject_cast<QAction*>(&Target))
        A->setText(Text);
    else if (auto* L = qobject_cast<QLabel*>(&Target))
        L->setText(Text);
    else if (auto* B = qobject_cast<QAbstractButton*>(&Target))
        B->setText(Text);
    else if (auto* W = qobject_cast<QWidget*>(&Target))
        W->setWindowTitle(Text);
}

} // namespace

void SetCaption(QObject& Root, const QString& Name, const QString& Text) {
    QObject* Target = Root.objectName() == Name ? &Root : Root.findChild<QObject*>(Name);
    if (Target) SetText(*Target, Text);
}

void SetCaptions(QObject& Root, std::span<const CaptionText> Table, int32_t Language) {
    if (Language != DEUTSCH && Language != ENGLISH) return;
    for (const CaptionText& C : Table)
        SetCaption(Root, QString::fromLatin1(C.Name),
                   QString::fromUtf8(Language == DEUTSCH ? C.German : C.English));
}

QString ShortFileName(const QString& Name, const PathCut& Cut) {
    if (Name.size() <= Cut.Limit) return Name;
    return Name.left(10) + QString::fromLatin1(Cut.Middle) + Name.right(Cut.Tail);
}

} // namespace vortan
