#pragma once
// CBaseTemplateApp: the application object. It runs the main dialog and the
// program ends when the dialog closes.

#include <QApplication>

class CBaseTemplateApp {
  public:
    CBaseTemplateApp(int& argc, char** argv);
    // Shows the main dialog and runs until it closes; the exit status.
    int Run();

  private:
    QApplication app_;
};
