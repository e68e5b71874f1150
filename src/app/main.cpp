#include <cstdio>

int main() {
  std::puts("hidehunt");
  return 0;
}
