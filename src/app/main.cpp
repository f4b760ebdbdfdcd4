#include <cstdio>

int main() {
    std::puts("Stack Parade: the game scene is not assembled yet.");
    return 0;
}
