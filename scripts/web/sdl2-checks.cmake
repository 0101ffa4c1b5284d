# Answers of SDL2's configure checks for emscripten (filled below).
