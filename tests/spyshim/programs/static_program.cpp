// A statically linked program: no dynamic loader runs for it, so nothing can be preloaded.
#include <cstdio>

int main() {
    std::puts("static program ran");
    return 7;
}
