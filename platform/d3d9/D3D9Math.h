// D3D9Math.h -- the Direct3D 9 vector, matrix and colour records that devices and D3DX share.
#pragma once

struct D3DVECTOR {
  float x;
  float y;
  float z;
};

struct D3DCOLORVALUE {
  float r;
  float g;
  float b;
  float a;
};

// Row-major 4x4 matrix; points are row vectors multiplied from the left (p' = p * M).
struct D3DMATRIX {
  union {
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    float m[4][4];
  };
};
