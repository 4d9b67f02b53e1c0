#pragma once

// The 15 crossover frequencies in Hz, ascending, written out here rather than taken from the
// processor's own tables, so that a slip in one of those tables fails the tests.
namespace crossover_test
{
constexpr float frequencies[15] { 63.2444f, 222.978f, 489.2f,   861.911f, 1341.11f, 1926.8f,  2618.98f, 3417.64f,
                                  4322.8f,  5334.44f, 6452.58f, 7677.2f,  9008.31f, 10445.9f, 11990.0f };
} // namespace crossover_test
