#pragma once
// The heroes screen's texts: a format's numbered places filled ("{0}", "{0:###0}" and "{1}"
// take the given words in turn; the numeric patterns are shown as whole numbers), and the
// translated texts it shows.
#include <initializer_list>
#include <string>
#include <string_view>

namespace Powers::HeroText {

std::string Fill(std::string_view format, std::initializer_list<std::string_view> values);
// A number rounded to the nearest whole one, halves away from zero.
std::string Whole(float value);
// The translation of "level-x" with the level put in.
std::string GetLevelText(int level);
// The translation of "hero-selected" or "hero-select".
std::string GetSelectButtonText(bool selected);

} // namespace Powers::HeroText
