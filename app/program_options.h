#pragma once
// CProgramOptions: the program options dialog, opened from the tray menu. For
// now a placeholder that says so and closes.

#include <QDialog>

class SkinPack;

class CProgramOptions : public QDialog {
    Q_OBJECT
  public:
    CProgramOptions(SkinPack& pack, QWidget* parent);
};
