// The one registration of the content test types in a binary (registering a name twice is an error).
#include "support/ContentTypes.h"

namespace engine::test {

ENGINE_REGISTER(ContentTestPart)
ENGINE_REGISTER(ContentTestPlain)
ENGINE_REGISTER(ContentTestHolder)

}  // namespace engine::test
