#include "ui/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace vortan {
namespace {

QMessageBox::Icon ToQt(MsgIcon Icon) {
    switch (Icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

const QString TITLE = QStringLiteral("VORTAN");

std::optional<QString> Chosen(const QString& Path) {
    if (Path.isEmpty()) return std::nullopt;
    return Path;
}

} // namespace

void QtDialogs::Message(QWidget* Parent, MsgIcon Icon, const QString& Text) {
    QMessageBox Box(ToQt(Icon), TITLE, Text, QMessageBox::Ok, Parent);
    Box.setTextFormat(Qt::PlainText); // messages quote file names and image titles
    Box.exec();
}

bool QtDialogs::Question(QWidget* Parent, const QString& Text) {
    QMessageBox Box(QMessageBox::Question, TITLE, Text, QMessageBox::Yes | QMessageBox::No, Parent);
    Box.setTextFormat(Qt::PlainText);
    return Box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::OpenFileName(QWidget* Parent, const QString& Dir, const QString& Filter) {
    return Chosen(QFileDialog::getOpenFileName(Parent, QString(), Dir, Filter));
}

std::optional<QString> QtDialogs::SaveFileName(QWidget* Parent, const QString& Dir, const QString& Filter) {
    return Chosen(QFileDialog::getSaveFileName(Parent, QString(), Dir, Filter));
}

} // namespace vortan
