#include "app/AppIcon.h"

#include <QPainter>
#include <QPixmap>

namespace vortan {

QIcon MakeAppIcon() {
    QIcon Icon;
    for (int Size : {16, 32, 64}) {
        QPixmap Pix(Size, Size);
        Pix.fill(Qt::blue);
        QPainter P(&Pix);
        P.setPen(Qt::white);
        QFont F(QStringLiteral("Arial"));
        F.setPixelSize(Size * 3 / 4);
        F.setBold(true);
        P.setFont(F);
        P.drawText(Pix.rect(), Qt::AlignCenter, QStringLiteral("V"));
        P.end();
        Icon.addPixmap(Pix);
    }
    return Icon;
}

} // namespace vortan
