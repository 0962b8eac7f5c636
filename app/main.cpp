// velmora: the desktop program. It takes no options of its own; its
// configuration lives in Korvalen.ini.

#include "app/base_template_app.h"

int main(int argc, char** argv) {
    CBaseTemplateApp app(argc, argv);
    return app.Run();
}
