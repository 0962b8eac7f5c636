// velmora-inspect: answers questions about captures and templates from the
// command line, for people who build template packs, and for tests.
#include <cstdio>

int main() {
    std::fprintf(stderr, "velmora-inspect: no command given\n");
    return 2;
}
