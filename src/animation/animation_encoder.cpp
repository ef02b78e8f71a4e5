/*
 * Looks up the encoder factory by symbol name in the movie module and gives the new object to a
 * unique_ptr, which owns it.
 */
#include "animation/animation_encoder.h"

#include "movie/movie_module.h"

namespace frameloom {

std::unique_ptr<AnimationEncoder> NewAnimationEncoder(AnimationFormat format, QString* reason)
{
    const auto factory = reinterpret_cast<AnimationEncoderFactory>(MovieModuleSymbol(kAnimationEncoderFactorySymbol));
    if (!factory) {
        // An empty problem text is taken as a module without this symbol.
        if (reason)
            *reason = MovieModuleProblem().isEmpty()
                          ? QStringLiteral("the movie module %1 holds no animation encoder").arg(MovieModuleFileName())
                          : MovieModuleProblem();
        return nullptr;
    }
    return std::unique_ptr<AnimationEncoder>(factory(int(format)));
}

}  // namespace frameloom
