#include <cstdio>

int main() {
    std::puts("The main window is not built yet; the calculation core is tested by ctest.");
    return 0;
}
