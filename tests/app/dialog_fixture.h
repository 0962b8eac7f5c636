#pragma once
// A main dialog on the null platform with the build's pack and data files, a
// private settings folder, and a tray that is there or not as the test says.
// The pages it would open and the sounds it would play are only recorded.
// Unless told otherwise it waits for the start-up data-file update, whose
// run keeps the buttons disabled, to end.

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base_template_dlg.h"
#include "chrome/skin_pack.h"
#include "util/log.h"

struct DialogFixture {
    // dpi: the layout's dots per inch; unset, the screen's own.
    explicit DialogFixture(bool trayAvailable = false, std::optional<int> dpi = 96,
                           std::string packFolder = VELMORA_PACK_DIR,
                           std::string dataFolder = VELMORA_DATA_DIR "/",
                           const std::string& ini = {}, bool waitForDataUpdate = true)
        : openedPack(OpenPackAtStart(packFolder, dataFolder + kUnpackedPackFolder)),
          pack(SkinFolderOf(openedPack, packFolder)) {
        const std::string config = configDir.path().toStdString() + "/";
        if (!ini.empty()) {
            std::ofstream(config + "Korvalen.ini") << ini;
        }
        AppSetup setup;
        // Opened before the dialog and its skin, as the program does.
        setup.packFolder = std::move(packFolder);
        setup.openedPack = openedPack;
        setup.dataFolder = std::move(dataFolder);
        setup.configFolder = config;
        setup.trayAvailable = [trayAvailable] { return trayAvailable; };
        setup.dpi = dpi;
        setup.platform = platform::OpenNullPlatform("GUI test");
        setup.openUrl = [this](const QUrl& url) {
            opened.push_back(url.toString());
            return true;
        };
        setup.playSound = [this](const std::string& path) { played.push_back(path); };
        dialog = std::make_unique<CBaseTemplateDlg>(pack, std::move(setup));
        if (waitForDataUpdate) {
            WaitForDataUpdate();
        }
    }

    // Until no update runs and the end of the last one reached the dialog.
    void WaitForDataUpdate() {
        QVERIFY(QTest::qWaitFor([this] { return !dialog->UpdateBusy(); }, 10000));
        QCoreApplication::sendPostedEvents();
    }

    std::string configFolder() const { return configDir.path().toStdString() + "/"; }

    QTemporaryDir configDir;
    PackStartup openedPack;
    SkinPack pack;
    std::vector<QString> opened;
    std::vector<std::string> played;
    std::unique_ptr<CBaseTemplateDlg> dialog;
};

// Log lines written while it lives, as "tag: text".
struct LogLines {
    LogLines() {
        logging::SetSink(
            [](LogLevel, std::string_view tag, std::string_view text, void* user) {
                static_cast<LogLines*>(user)->lines.push_back(std::string(tag) + ": " +
                                                              std::string(text));
            },
            this);
    }
    ~LogLines() { logging::SetSink(nullptr, nullptr); }
    bool Has(const std::string& part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> lines;
};

// The top 102 x 32 of a face: what a 104 x 32 button shows of it.
inline QImage VisibleFace(SkinPack& pack, int number) {
    return pack.Picture(number).copy(0, 0, 102, 32);
}

// The button as drawn, cut to the face's visible part.
inline QImage DrawnFace(QWidget& button) {
    return button.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 0, 102, 32);
}
