#pragma once
// Text helpers of the raid screens: labels whose editor text is a format with {0}, {1}... places,
// and numbers in their plain default form (12.5, 40).
#include <initializer_list>
#include <string>
#include <string_view>

namespace Raid {

std::string FillFormat(std::string_view format, std::initializer_list<std::string> values);
std::string FloatText(float value);
std::string UpperInvariant(std::string text);

} // namespace Raid
