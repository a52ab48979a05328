# demo.ls -- the demo landscape's lighting: four keys of the day and a clock that runs a day in
# four minutes.
# Morning, noon, evening and night; key 3 also stops the clock at noon, landscape_lighting then sets it going.
landscape_lighting_key 0 -1521504 -9803144 0.6 0.4 60 220 0 -5199720 60 220 0 -5199720 60 220 0 -5199720 60 220 0 -5199720 60 220 0 -5199720 0.1 1.0 0.05 -1 4
landscape_lighting_key 1 -16 -9406336 0.5 0.5 60 220 0 -7561032 60 220 0 -7561032 60 220 0 -7561032 60 220 0 -7561032 60 220 0 -7561032 0.1 1.0 0.05 -1 4
landscape_lighting_key 2 -2060192 -10465184 0.6 0.4 60 220 0 -6784920 60 220 0 -6784920 60 220 0 -6784920 60 220 0 -6784920 60 220 0 -6784920 0.1 1.0 0.05 -1 4
landscape_lighting_key 3 -12564368 -14669768 0.8 0.2 60 220 0 -15197144 60 220 0 -15197144 60 220 0 -15197144 60 220 0 -15197144 60 220 0 -15197144 0.1 0.6 0.05 -8355712 4
landscape_lighting 0.1 1 0.5 1.3 0 0 0
