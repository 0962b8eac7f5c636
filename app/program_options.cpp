#include "app/program_options.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "chrome/skin_pack.h"

CProgramOptions::CProgramOptions(SkinPack& pack, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Program options"));
    setWindowIcon(pack.AppIcon());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("The program options are edited in Korvalen.ini for now."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
