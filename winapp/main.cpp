// velmora.exe: the Windows desktop program. It takes no options of its own;
// its configuration lives in Korvalen.ini.

#include <windows.h>

#include <commctrl.h>

#include "update/downloader.h"
#include "util/log.h"
#include "winapp/base_template_dlg.h"
#include "winapp/skin_pictures.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The slider and the page tabs of the options dialog, and the subclassing
    // helpers.
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                  ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    WinAppSetup setup = SystemWinAppSetup();
    setup.makeDownloader = [] { return update::MakeDownloader(); };
    logging::SetLogFile(setup.dataFolder + "velmora.log");
    setup.openedPack = OpenPackAtStart(setup.packFolder, setup.dataFolder + kUnpackedPackFolder);
    WinSkinPictures pictures(SkinFolderOf(*setup.openedPack, setup.packFolder));
    CBaseTemplateDlg dialog(instance, pictures, std::move(setup));
    const INT_PTR result = dialog.Run();
    if (result == -1) {
        Logger("winapp").error("the main dialog could not be made (error " +
                               std::to_string(GetLastError()) + ")");
        return 1;
    }
    return 0;
}
