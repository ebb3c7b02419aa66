// The floor every windowed figure is measured against: an SDL window with a GL 3.3 core context that
// only clears and swaps, as fast as it can. Prints the same stat lines as the game's --stats, so
// bench/run.sh can give each of the game's figures as a ratio to this one on the same machine.
//
// usage: empty_frame [SECONDS]   (0: one frame, for timing start to first frame)
#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <time.h>

namespace
{
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "empty_frame: no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("empty frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context || epoxy_gl_version() < 33)
    {
        std::fprintf(stderr, "empty_frame: no OpenGL 3.3 core context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);

    long frames = 0;
    double cpuBefore = ThreadCpuMs();
    auto begin = std::chrono::steady_clock::now(), last = begin;
    bool quit = false;
    while (!quit)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            quit |= event.type == SDL_QUIT;
        glClearColor(0.75f, 0.89f, 0.96f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        ++frames;
        last = std::chrono::steady_clock::now();
        quit |= std::chrono::duration<double>(last - begin).count() >= seconds;
    }
    double cpuMs = ThreadCpuMs() - cpuBefore;
    double shownFor = std::chrono::duration<double>(last - begin).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    std::printf("stat frames %ld\n", frames);
    std::printf("stat frames_shown_per_s %.6g\n", frames > 1 && shownFor > 0 ? static_cast<double>(frames - 1) / shownFor : 0.0);
    std::printf("stat main_cpu_ms_per_frame %.6g\n", cpuMs / static_cast<double>(frames));
    std::printf("stat vertices_per_frame 0\nstat draw_calls 0\n");
    std::printf("stat peak_rss_mb %.6g\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
