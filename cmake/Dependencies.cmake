# Outside libraries, all from Debian packages (tools/debian-packages.txt).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1)
# stb (libstb-dev): header-only image reading and writing and the DXT encoder.
find_path(STB_INCLUDE_DIR stb/stb_image.h REQUIRED)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
# FFmpeg: the movie and Video for Windows stand-ins decode and encode through it.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
# OpenAL Soft and Ogg Vorbis: the sound-library stand-in plays, decodes and (in the media tool)
# encodes through them.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
# LibTomCrypt over LibTomMath: hashes, HMAC, the system's random source, Diffie-Hellman keys and
# Base64 for the login exchange.
pkg_check_modules(TOMCRYPT REQUIRED IMPORTED_TARGET libtomcrypt libtommath)
# FreeType: the font tools rasterise font files through the font stand-in.
find_package(Freetype REQUIRED)
