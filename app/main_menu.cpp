/*
 * Builds the menu bar and the tray menu, and finds their items again by command id. Each command
 * item goes through AddCommand, which stores the id as the action's data and sends the same id to
 * the handler when the item is triggered. FindCommand relies on that stored number, so an item
 * added without it could not be found.
 */
#include "app/main_menu.h"

#include <QMenu>
#include <QMenuBar>

namespace {

QAction* AddCommand(QMenu* menu, const char* text, Command id, const CommandHandler& onCommand) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setData(static_cast<int>(id));
    action->setObjectName(QStringLiteral("command-%1").arg(static_cast<int>(id)));
    // The lambda keeps its own copies of the handler and the id, so the caller's handler object
    // may go away. With the menu as context, the connection ends when the menu is destroyed.
    QObject::connect(action, &QAction::triggered, menu, [onCommand, id] { onCommand(id); });
    return action;
}

} // namespace

QMenuBar* BuildMainMenu(QWidget* parent, const CommandHandler& onCommand) {
    auto* bar = new QMenuBar(parent);
    bar->setObjectName(QStringLiteral("menu-129"));
    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    AddCommand(options, "Program options", Command::ProgramOptions, onCommand);
    AddCommand(options, "Check for data updates", Command::CheckForUpdates, onCommand);
    // Qt flips the check mark before it emits triggered, so the handler runs with the new state
    // already set; it receives only the id and has to read the state from the action.
    AddCommand(options, "Learn from my play", Command::LearnFromPlay, onCommand)
        ->setCheckable(true);
    options->addSeparator();
    AddCommand(options, "Request a feature", Command::RequestAFeature, onCommand);

    QMenu* rooms = bar->addMenu(QStringLiteral("&Rooms"));
    AddCommand(rooms, "Pogo", Command::GamePage, onCommand);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    AddCommand(help, "About Velmora", Command::About, onCommand);
    help->addSeparator();
    AddCommand(help, "Website", Command::Website, onCommand);
    AddCommand(help, "Instructions", Command::Instructions, onCommand);
    help->addSeparator();
    AddCommand(help, "&Submit a bug report", Command::SubmitBugReport, onCommand);
    return bar;
}

QMenu* BuildTrayMenu(const CommandHandler& onCommand) {
    auto* menu = new QMenu();
    menu->setObjectName(QStringLiteral("menu-137"));
    AddCommand(menu, "Restore", Command::Restore, onCommand);
    menu->addSeparator();
    AddCommand(menu, "Options", Command::TrayOptions, onCommand);
    menu->addSeparator();
    AddCommand(menu, "Exit", Command::Exit, onCommand);
    return menu;
}

QAction* FindCommand(QWidget* menu, Command id) {
    if (!menu) {
        return nullptr;
    }
    // Every item is made as a child of its menu, and the menus of the bar.
    for (QAction* action : menu->findChildren<QAction*>()) {
        // Separators and the sub-menus' own actions carry no data and read as 0, which is no
        // command's id, so they do not match.
        if (action->data().toInt() == static_cast<int>(id)) {
            return action;
        }
    }
    return nullptr;
}
