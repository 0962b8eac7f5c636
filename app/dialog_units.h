#pragma once
// Dialog units to pixels for the dialogs laid out in the units of their
// templates: a quarter of the font's average character width across, an
// eighth of its height down, so a dialog keeps its proportions in any font.

#include <QFont>
#include <QRect>

class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font);

    // The pixel rectangle of a control at (x, y) of size w x h dialog units.
    QRect Rect(int x, int y, int w, int h) const;
    int X(int units) const;
    int Y(int units) const;

  private:
    double charWidthPx_ = 6;
    double charHeightPx_ = 13;
};
