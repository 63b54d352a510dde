# Every external library the project links. tools/setup installs the Debian packages behind them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(box2d REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(SQLiteCpp REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# The package's .pc file has an empty version: ask for none.
pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
# Targets: SDL2::SDL2, SDL2_ttf::SDL2_ttf, SDL2_mixer::SDL2_mixer, OpenGL::GL (and OpenGL::GLU),
# PkgConfig::EPOXY, PkgConfig::STB, PkgConfig::IMGUI, PkgConfig::POLYCLIPPING, SQLiteCpp, box2d::box2d.
