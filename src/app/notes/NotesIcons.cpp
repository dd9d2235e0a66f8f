#include "notes/NotesIcons.h"

#include "appearance/Legibility.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace NotesIcons {

namespace {

// Asks the theme and the palette every time it is drawn, so that a change of the appearance
// or of the icon theme shows at the next paint.
class TReadableIconEngine final : public QIconEngine {
public:
    TReadableIconEngine(const QString& themeName, const TPicture& picture)
        : FThemeName(themeName), FPicture(picture) {}

    QIconEngine* clone() const override { return new TReadableIconEngine(*this); }
    QString key() const override { return QStringLiteral("korNotesIcon"); }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QPalette palette = QGuiApplication::palette();
        // Toolbars and menus lie on the window colour and write with the button text colour.
        const QColor background = palette.color(QPalette::Active, QPalette::Window);
        const QColor ink = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                         QPalette::ButtonText);
        if (!FThemeName.isEmpty() && QIcon::hasThemeIcon(FThemeName)) {
            const QIcon themed = QIcon::fromTheme(FThemeName);
            const QPixmap normal = themed.pixmap(size, QIcon::Normal, state);
            if (!normal.isNull()) {
                const QColor drawn = Legibility::InkOf(normal.toImage());
                if (drawn.isValid() && Legibility::Contrast(drawn, background) >= Legibility::GraphicContrast)
                    return mode == QIcon::Disabled ? themed.pixmap(size, mode, state) : normal;
                // Dark strokes on a dark toolbar, or light ones on a light one: the theme's
                // shape in the toolbar's own text colour.
                return Tinted(normal, ink);
            }
        }
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const int side = qMin(size.width(), size.height());
        FPicture(p, QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side), ink);
        return pm;
    }

private:
    static QPixmap Tinted(const QPixmap& source, const QColor& color) {
        QImage img = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(img.rect(), color);
        p.end();
        return QPixmap::fromImage(img);
    }

    QString FThemeName;
    TPicture FPicture;
};

QPen Stroke(const QRectF& square, const QColor& color) {
    QPen pen(color, qMax(1.0, square.width() / 12.0));
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// A rectangle in units of a 16-pixel square, placed into `square`.
QRectF At(const QRectF& square, double x, double y, double w, double h) {
    const double u = square.width() / 16.0;
    return QRectF(square.left() + x * u, square.top() + y * u, w * u, h * u);
}

} // namespace

TPicture Glyph(const QString& text) {
    return [text](QPainter& p, const QRectF& square, const QColor& color) {
        QFont f = QGuiApplication::font();
        f.setPixelSize(qMax(1, qRound(square.height() * (text.size() > 2 ? 5.0 / 12.0 : 2.0 / 3.0))));
        f.setBold(true);
        p.setFont(f);
        p.setPen(color);
        p.drawText(square, Qt::AlignCenter, text);
    };
}

TPicture CopyPicture() {
    return [](QPainter& p, const QRectF& square, const QColor& color) {
        p.setPen(Stroke(square, color));
        p.setBrush(Qt::NoBrush);
        p.drawRect(At(square, 2.5, 2.5, 7.5, 9));
        // The copy lies over the original.
        p.setBrush(QGuiApplication::palette().color(QPalette::Window));
        p.drawRect(At(square, 6, 5, 7.5, 9));
    };
}

TPicture PastePicture() {
    return [](QPainter& p, const QRectF& square, const QColor& color) {
        p.setPen(Stroke(square, color));
        p.setBrush(Qt::NoBrush);
        p.drawRect(At(square, 3, 3, 10, 11.5));
        // The clip on top of the board.
        p.setBrush(color);
        p.drawRect(At(square, 6, 1.5, 4, 3));
        p.setBrush(Qt::NoBrush);
        const QRectF a = At(square, 5.5, 8, 5, 0);
        const QRectF b = At(square, 5.5, 11, 5, 0);
        p.drawLine(a.topLeft(), a.topRight());
        p.drawLine(b.topLeft(), b.topRight());
    };
}

TPicture PrintPicture() {
    return [](QPainter& p, const QRectF& square, const QColor& color) {
        p.setPen(Stroke(square, color));
        p.setBrush(Qt::NoBrush);
        // Paper going in, the printer's body, the printed sheet coming out.
        p.drawRect(At(square, 4.5, 1.5, 7, 4));
        p.drawRoundedRect(At(square, 1.5, 5.5, 13, 6), 1, 1);
        p.setBrush(QGuiApplication::palette().color(QPalette::Window));
        p.drawRect(At(square, 4.5, 9.5, 7, 5));
    };
}

QIcon Icon(const QString& themeName, const TPicture& picture) {
    return QIcon(new TReadableIconEngine(themeName, picture));
}

} // namespace NotesIcons
