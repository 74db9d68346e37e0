/*
 * Each of the three operations returns at once, leaving the memory unchanged and writing nothing.
 */
#include "memory/memory.h"

namespace kef {

void set_current_result(ValueMemory&, int32_t, int32_t, const CareerSummary&) {}
void memory_command(ValueMemory&, Output&, std::string_view) {}
void kauf_command(const ValueMemory&, Output&, std::string_view) {}

}  // namespace kef
