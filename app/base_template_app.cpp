/*
 * Starts the program and keeps it running: the constructor sets up the Qt application, and Run()
 * opens the log and the pack, builds the main dialog and stays in the event loop until the dialog
 * finishes.
 */
#include "app/base_template_app.h"

#include "app/base_template_dlg.h"
#include "chrome/skin_pack.h"
#include "util/log.h"

CBaseTemplateApp::CBaseTemplateApp(int& argc, char** argv) : app_(argc, argv) {
    QApplication::setApplicationName(QStringLiteral("velmora"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    // Hidden in the tray is not closed: the program ends with the dialog only.
    QApplication::setQuitOnLastWindowClosed(false);
}

int CBaseTemplateApp::Run() {
    AppSetup setup = SystemAppSetup();
    logging::SetLogFile(setup.dataFolder + "velmora.log");
    setup.openedPack = OpenPackAtStart(setup.packFolder, setup.dataFolder + kUnpackedPackFolder);
    SkinPack pack(SkinFolderOf(*setup.openedPack, setup.packFolder));
    // setup is moved from here, so its folders are read above; pack is declared first and so
    // outlives the dialog.
    CBaseTemplateDlg dialog(pack, std::move(setup));
    QObject::connect(&dialog, &QDialog::finished, &app_, [] { QApplication::quit(); });
    dialog.show();
    return QApplication::exec();
}
