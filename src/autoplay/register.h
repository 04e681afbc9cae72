// The autoplay folder's component classes.
#pragma once

namespace rr {

// Registers AutoplayBrain.
void registerAutoplayComponents();

}  // namespace rr
