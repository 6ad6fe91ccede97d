// Prints what the binding chose and the boards it lists, for the binding tests (one process
// per environment, since the binding is made once per process).
#include <cstdio>

#include "z210api.h"
#include "z210binding.h"

int main() {
    const std::string error = z210::BindApi();
    uint32_t boards = 0;
    const int32_t result = P210_GetSerialList(nullptr, 0, 0, &boards);
    std::printf("error=%s\nprovider=%s\nresult=%d\nboards=%u\n", error.c_str(), z210::BoundProvider().c_str(),
                result, boards);
    return 0;
}
