/* The floor under any game's frame in one SDL renderer: a window of the bench's
 * size at 60 frames a second that only clears and presents ("empty"), or also
 * draws one opaque picture of the art's resolution stretched over the whole
 * screen ("picture", what one full-screen backdrop costs). Runs until killed;
 * bench/game_figures.py --floor measures it from outside as it measures the game.
 *
 *   cc -O2 bench/render_floor.c $(sdl2-config --cflags --libs) -o render_floor
 *   SDL_RENDER_DRIVER=opengl ./render_floor picture
 */
#include <SDL2/SDL.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    int picture = argc > 1 && strcmp(argv[1], "picture") == 0;
    /* As the game does: the software renderer presents through the window system's framebuffer. */
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "render_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("render floor", 0, 0, 1280, 720, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
    if (!renderer) {
        fprintf(stderr, "render_floor: %s\n", SDL_GetError());
        return 1;
    }
    static Uint32 pixels[320 * 180];
    for (int i = 0; i < 320 * 180; ++i) pixels[i] = 0xff000000u | (Uint32)(i * 2654435761u);
    SDL_Texture* art = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 320, 180);
    SDL_UpdateTexture(art, NULL, pixels, 320 * 4);
    SDL_SetTextureBlendMode(art, SDL_BLENDMODE_NONE);
    Uint64 next = SDL_GetPerformanceCounter();
    Uint64 frame = SDL_GetPerformanceFrequency() / 60;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        SDL_SetRenderDrawColor(renderer, 120, 170, 220, 255);
        SDL_RenderClear(renderer);
        if (picture) SDL_RenderCopy(renderer, art, NULL, NULL);
        SDL_RenderPresent(renderer);
        next += frame;
        Uint64 now = SDL_GetPerformanceCounter();
        if (next > now) SDL_Delay((Uint32)((next - now) * 1000 / SDL_GetPerformanceFrequency()));
        else next = now;
    }
}
