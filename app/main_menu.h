#pragma once
// The main dialog's menu bar and the tray icon's menu. Each item carries its
// command id as the action's data (and in its object name, "command-<id>"),
// and every item sends that id to one command handler.

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// Command ids of the two menus.
enum class Command {
    ProgramOptions = 32771,
    RequestAFeature = 32772,
    About = 32774,
    Website = 32775,
    SubmitBugReport = 32777,
    GamePage = 32778,
    Instructions = 32781,
    Restore = 32789,
    TrayOptions = 32791,
    CheckForUpdates = 32792,
    // Checkable: the player's own finds become question records.
    LearnFromPlay = 32793,
    Exit = 57665,
};

using CommandHandler = std::function<void(Command)>;

// The menu bar: "Options", "Rooms" and "Help", owned by parent.
QMenuBar* BuildMainMenu(QWidget* parent, const CommandHandler& onCommand);
// The tray menu: Restore, Options, Exit. The caller owns it.
QMenu* BuildTrayMenu(const CommandHandler& onCommand);
// The item of command id under menu (sub-menus searched too); null when none.
QAction* FindCommand(QWidget* menu, Command id);
