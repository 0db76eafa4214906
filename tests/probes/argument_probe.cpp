// Writes each of its arguments on a line of its own to the file named by
// ARGUMENT_PROBE_FILE, so tests see exactly what a started program received.
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const char *target = std::getenv("ARGUMENT_PROBE_FILE");
    if (!target)
        return 2;
    std::FILE *out = std::fopen(target, "wb");
    if (!out)
        return 3;
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    return 0;
}
