#pragma once
// Test programs that link ordwyn_alloc_counter have every operator new counted (the operators
// forward to malloc), so a test can check that a steady-state frame allocates nothing.
namespace testing_support {

// Allocations made by the whole program so far; take the difference around what is measured.
long AllocationCount();

} // namespace testing_support
