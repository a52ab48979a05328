// MovieFFmpeg.h -- FFmpeg's headers for the movie and Video for Windows stand-ins.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

// Keeps FFmpeg's own log to fatal messages: the stand-ins report failures through their results.
void MovieQuietFFmpegLog();
