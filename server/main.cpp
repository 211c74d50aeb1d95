// Placeholder entry point; the server is being built.
#include <cstdio>
int main() { std::fprintf(stderr, "repository-server: not built yet\n"); return 1; }
