// TCanvas: text in the canvas's font.

#include <vek/platform/canvas.h>
#include <vek/platform/color.h>

#include "font_substitutes.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <limits>

namespace vek {

namespace {

QString ToQString(std::string_view Text) { return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())); }

}  // namespace

// The Qt font is cached and rebuilt only when FFont differs from the copy in FQtFontOf. The
// rebuild registers the substitutes first and sets the pixel size from TFont::Height.
const QFont& TCanvas::QtFont() {
  if (FQtFontValid && FQtFontOf == FFont) return FQtFont;
  RegisterFontSubstitutes();
  QFont font(QString::fromStdString(FFont.Name()));
  font.setPixelSize(FFont.Height());
  font.setBold(FFont.Style().Contains(TFontStyle::fsBold));
  font.setItalic(FFont.Style().Contains(TFontStyle::fsItalic));
  font.setUnderline(FFont.Style().Contains(TFontStyle::fsUnderline));
  font.setStrikeOut(FFont.Style().Contains(TFontStyle::fsStrikeOut));
  FQtFont = font;
  FQtFontOf = FFont;
  FQtFontValid = true;
  return FQtFont;
}

int TCanvas::TextWidth(std::string_view Text) { return QFontMetrics(QtFont()).horizontalAdvance(ToQString(Text)); }

// The text is ignored: the result is the font's line height.
int TCanvas::TextHeight(std::string_view) { return QFontMetrics(QtFont()).height(); }

void TCanvas::TextOut(int X, int Y, std::string_view Text) {
  const QString text = ToQString(Text);
  const QFontMetrics metrics(QtFont());
  const int width = metrics.horizontalAdvance(text);
  if (FTarget != nullptr && !FTarget->isNull()) {
    QPainter painter(FTarget);
    // X, Y is the top-left of the text, because the baseline is drawn at the ascent below it.
    painter.translate(X, Y);
    // Orientation is in tenths of a degree. QPainter rotates clockwise on screen, so the sign is
    // flipped.
    painter.rotate(-FFont.Orientation() / 10.0);
    if (FBrush.Style() == TBrushStyle::bsSolid)
      painter.fillRect(QRect(0, 0, width, metrics.height()), ColorToQColor(FBrush.Color()));
    painter.setFont(QtFont());
    painter.setPen(ColorToQColor(FFont.Color()));
    painter.drawText(QPoint(0, metrics.ascent()), text);
  }
  // The pen moves to the end of the text's unrotated advance, clamped to the int range.
  FPenPos = {static_cast<int>(std::min<long long>(static_cast<long long>(X) + width, std::numeric_limits<int>::max())), Y};
  Changed();
}

}  // namespace vek
