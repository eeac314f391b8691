#pragma once

#include <glm/glm.hpp>

#include <cstdint>

// Where the 3D view puts a level and how it looks at it. A grid of n cells
// (10 or 20) always spans 10 units around the origin, x to the right and y
// upwards on screen; cubes stand at z = -8.53 (a 20-cell grid 0.25 nearer)
// and flat squares are raised by half a cell towards the camera.

// Half the side of a cell: 0.5 on a 10-cell grid, 0.25 on a 20-cell grid.
float HalfCellSide(int32_t n);

// The centre of cell (x, y) of an n-cell grid with half side s; positions
// need not be whole cells.
glm::vec3 TileToWorld(int32_t n, float s, bool raised, float x, float y);

// Corner 0 to 7 of the cube from -1 to 1 on each axis: bits 0, 1 and 2 set
// stand for +1 in x, y and z. The flat square's corners are 0 to 3 with z 0.
inline constexpr int32_t kCubeCorners = 8;
inline constexpr int32_t kSquareCorners = 4;
glm::vec4 CubeCorner(int32_t corner);
glm::vec4 SquareCorner(int32_t corner);

// The z of the corner nearest the camera of the cube (corners at -1..1)
// that the model places.
float NearestZ(const glm::mat4& model);
// The z of the corner farthest from the camera of the flat square (corners
// at -1..1 in x and y, z 0) that the model places.
float SquareFarthestZ(const glm::mat4& model);

// The level editor's perspective (near 1, far 30) for width / height.
glm::mat4 EditorProjection(float aspect);

// The race camera's off-centre frustum (near 5, far 30): it shifts sideways
// with the camera target so that the level stays in view while the camera
// follows the player; flipped mirrors the shift (flip vision).
glm::mat4 FollowProjection(const glm::vec3& target, float distance, float aspect, bool flipped);

// The light at angle (radians) above the level, twice as high over a 20-cell grid.
glm::vec3 LightPosition(float angle, int32_t n);

// Maps clip coordinates -1..1 onto texture coordinates 0..1.
glm::mat4 ShadowBias();
