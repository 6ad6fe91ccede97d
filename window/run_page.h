// The page a run was started on: only the "Мультиметр" and "Генератор" pages start runs.
#pragma once

#include <cstdint>

namespace z210 {

enum class RunPage : int8_t { None = -1, Multimeter = 0, Generator = 1 };

}  // namespace z210
