#pragma once
// Enumerations content names by member: ENGINE_ENUM gives the reflection what it reads (Schema.h),
// without a header that declares one having to pull the reflection in.

// Declares an enumeration content can name: ENGINE_ENUM(TaskType, Park = 0, Wash, Repair).
// Members are written and read by name (or by value) in files and scripts.
#define ENGINE_ENUM(Name, ...)                                                         \
    enum class Name { __VA_ARGS__ };                                                   \
    [[maybe_unused]] inline constexpr const char* EnumMemberText(Name) { return #__VA_ARGS__; } \
    [[maybe_unused]] inline constexpr const char* EnumTypeName(Name) { return #Name; }
